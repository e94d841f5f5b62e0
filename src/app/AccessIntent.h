#pragma once

#include "app/Feature.h"
#include "app/PermissionKey.h"

#include <QDateTime>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

// A tool run or setting change waiting for permissions. It runs once they are verified, with the
// resumed flag true when the user had been shown the prompt, or lapses at `expires`.
struct AccessIntent {
    static constexpr double lifetime = 300; // seconds

    QUuid id;
    Feature feature;
    std::vector<PermissionKey> keys;  // never empty
    std::optional<QString> selection; // the choice about to be applied, quoted by the prompt
    QString title;
    QDateTime expires;
    std::function<void(bool resumed)> run;
};
