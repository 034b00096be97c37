#include <gtest/gtest.h>

#include <QApplication>

#include "console/UnitMain.h"

TEST(MainWindow, ConstructsAndShowsOffscreen) {
    ASSERT_NE(QApplication::instance(), nullptr);
    {
        TMainForm form;
        EXPECT_EQ(MainForm.data(), &form);
        EXPECT_EQ(form.objectName(), "TMainForm");
        form.show();
        QApplication::processEvents();
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_TRUE(MainForm.isNull());
}
