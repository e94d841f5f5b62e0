#pragma once

#include "platform/Pasteboard.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The Services menu: entries the application declares (in its bundle, read by the system), and the
// one provider object that answers their messages while it is registered. The system puts the
// user's selection on a pasteboard of its own and sends the entry's message with the entry's user
// data; the provider answers with an error text to show, or none.
namespace plat::Services {

// One entry as the application declares it.
struct Declaration {
    QString menuTitle;
    QString message; // the provider's message, e.g. "quorvaFiles:userData:error:"
    QStringList sendTypes;
    QString userData;
    bool operator==(const Declaration&) const = default;
};

// The application's declarations (its bundle's table), set once at launch; kept for the process.
void declare(std::vector<Declaration> entries);
const std::vector<Declaration>& declarations();

class Provider {
public:
    virtual ~Provider() = default;
    // Answers one Services message for the selection on `pasteboard`; the error text to show, or none.
    virtual std::optional<QString> serve(const QString& message, const Pasteboard& pasteboard,
                                         const QString& userData) = 0;
};

// The application's provider: none until set; cleared with nullptr.
void setProvider(Provider* provider);
Provider* provider();
// Asks the system to read the declarations again, so the menu shows the current entries.
void updateDynamicServices();

} // namespace plat::Services
