#pragma once

#include "clipboard/PasteSnippet.h"
#include "platform/MenuModel.h"

#include <QWidget>

class PasteKit;
class QLineEdit;
class QVBoxLayout;
class SoftButton;

// The snippets tab's card content of the clipboard studio: naming and saving the editor text as a
// snippet, and the user's snippets followed by the built-in ones, each to load, copy (expanded
// with the date, the time and the user's full name), queue or delete (the user's own only).
class PasteSnippetsView : public QWidget {
    Q_OBJECT

public:
    explicit PasteSnippetsView(PasteKit& model, QWidget* parent = nullptr);

    // The menu of a listed snippet's row.
    plat::MenuModel rowMenu(const PasteSnippet& snippet);

    static inline const QString nameFieldName = QStringLiteral("snippetName");
    static inline const QString saveName = QStringLiteral("snippetSave");
    static inline const QString rowName = QStringLiteral("snippetRow");
    static inline const QString titleName = QStringLiteral("snippetTitle");
    static inline const QString editName = QStringLiteral("snippetEdit");
    static inline const QString copyName = QStringLiteral("snippetCopy");
    static inline const QString deleteName = QStringLiteral("snippetDelete");

    static inline const QString note =
        QStringLiteral("Insert {name}, {date}, {time} or {id} for dynamic values. Snippets are saved locally as "
                       "plain text. Keep secrets out of them.");
    static inline const QString loaded = QStringLiteral("Loaded the template in the text editor.");
    static inline const QString copyExpanded = QStringLiteral("Copy expanded text");
    static inline const QString copyTemplate = QStringLiteral("Copy template");
    static inline const QString addToQueue = QStringLiteral("Add expanded text to queue");
    static inline const QString duplicate = QStringLiteral("Duplicate in editor");

    static constexpr int spacing = 10;
    static constexpr int iconSide = 34;
    static constexpr int nameWidth = 187;
    static constexpr double headSize = 15;
    static constexpr double noteSize = 12;
    static constexpr double titleSize = 13;
    static constexpr double nameSize = 13;
    static constexpr double trashSize = 13;

private:
    void refreshName();
    void refreshSave();
    void rebuildRows();
    void remove(const QUuid& id);

    PasteKit& m_model;
    QLineEdit* m_name;
    SoftButton* m_save;
    QVBoxLayout* m_rows;
};
