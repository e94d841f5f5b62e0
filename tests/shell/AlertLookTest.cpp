#include "shell/kit/AlertLook.h"

#include "platform/Dialogs.h"

#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every alert the application shows has a bold title, however it was made, and the alerts the
// platform makes show the application's icon, the product mark.
TEST(AlertLook, AlertsShowTheMarkAndABoldTitle)
{
    plat::Alert alert;
    alert.messageText = QStringLiteral("Replace the unjoined section?");
    alert.informativeText = QStringLiteral("Opening another image replaces it.");
    alert.buttons = {{QStringLiteral("Replace")}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
    const std::unique_ptr<QMessageBox> made(plat::Dialogs::makeAlert(alert));
    QMessageBox plain;
    plain.setText(QStringLiteral("Plain"));
    EXPECT_EQ(made->iconPixmap().deviceIndependentSize(), QSizeF(AlertLook::markSide, AlertLook::markSide));
    EXPECT_EQ(made->iconPixmap().toImage(), AlertLook::mark().pixmap(AlertLook::markSide).toImage());
    EXPECT_EQ(made->iconPixmap().toImage().pixelColor(0, 0).alpha(), 0) << "the mark's rounded corner shows the alert";
    for (QMessageBox* box : {made.get(), &plain}) {
        box->show();
        const auto* title = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->font().bold());
        box->hide();
    }
}

} // namespace
