// Qt's own texts in the program's language once its catalogue is installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "platform/QtCatalogue.h"

// Builds one message box with the catalogue installed and one after its removal, so the Chinese
// captions are shown to come from the catalogue and not from the desktop's own setting.
TEST(QtCatalogue, MessageBoxButtonsReadInChinese) {
    QTranslator* catalogue = InstallQtCatalogue(*QCoreApplication::instance());
    ASSERT_NE(catalogue, nullptr) << "Qt's translations are missing from "
                                  << QtCatalogueFolder().toStdString() << " (package qt6-translations-l10n)";
    {
        // The inner block destroys this box before the catalogue goes, so no open box is left to
        // be retranslated.
        QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("是否确定？"),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        // Only the start is compared for Yes and No, so a caption that adds a shortcut after the
        // word still passes.
        EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")));
        EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));
    }
    // The application is shared by the tests of one run; a translator left installed would change
    // the button texts the later ones see.
    QCoreApplication::removeTranslator(catalogue);
    delete catalogue;
    QMessageBox box(QMessageBox::Question, {}, {}, QMessageBox::Ok);
    EXPECT_NE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
}
