#pragma once

// A started Center on the real modules, with helpers to write settings backups.

#include "app/Pref.h"
#include "input/BindingCenter.h"
#include "setup/PreferenceParcel.h"
#include "shell/ShellFixture.h"
#include "workflows/StudioModule.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace setuptest {

class BackupFixture : public shelltest::ShellFixture {
protected:
    void SetUp() override { startCenter(); }

    // A small valid file: two pins, one shortcut, every switch, one option and one workflow.
    static PreferenceParcel sample()
    {
        PreferenceParcel parcel;
        parcel.appearance = "Dark";
        parcel.symbol = "sparkles";
        Recipe workflow = Recipe::examples()[0];
        workflow.id = QUuid::createUuid();
        workflow.name = "Client photos"; // not in the library
        parcel.workflows = {workflow};
        parcel.pins = {"window.fill", workflow.toolId()};
        parcel.bindings = {{"capture.text", Chord{17, Chord::command | Chord::shift}}};
        for (const QString& key : PreferenceParcel::switches)
            parcel.flags.insert(key, false);
        parcel.options = {{"pointer.method", "Click"}};
        return parcel;
    }

    static QByteArray bytes(const QJsonObject& object) { return QJsonDocument(object).toJson(); }

    const std::vector<Recipe>& library() { return center->studio().workshop.recipes(); }
};

} // namespace setuptest
