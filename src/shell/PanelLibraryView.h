#pragma once

#include "shell/PanelLibrary.h"

#include <QWidget>

class QLineEdit;
class QVBoxLayout;
class PlainButton;

// The quick panel's editing mode: a search field over one list of the runnable tools, each row
// pinning or unpinning its tool, pinned rows also moving their pin.
class PanelLibraryView : public QWidget {
    Q_OBJECT

public:
    PanelLibraryView(Center& model, ControlEditor& editor, QWidget* parent = nullptr);

    static inline const QString searchName = QStringLiteral("librarySearch");
    static inline const QString clearName = QStringLiteral("libraryClear");
    static inline const QString emptyName = QStringLiteral("libraryEmpty");
    static QString rowName(const QString& id) { return QStringLiteral("libraryRow:") + id; }

private:
    void rebuild();
    QWidget* row(const Feature& feature);
    PlainButton* arrow(const Feature& feature, int index, int offset);

    PanelLibrary m_library;
    QLineEdit* m_search;
    PlainButton* m_clear;
    QWidget* m_list;
    QVBoxLayout* m_rows;
};
