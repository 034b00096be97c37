#include <gtest/gtest.h>

#include <QApplication>

#include "console/UnitMain.h"
#include "fakes/MainFormEnv.h"

// The window builds offscreen and its form variable follows its life.
TEST(MainWindow, ConstructsOffscreen) {
    ASSERT_NE(QApplication::instance(), nullptr);
    MainFormEnv env;
    {
        TMainForm form;
        EXPECT_EQ(MainForm.data(), &form);
        EXPECT_EQ(form.objectName(), "TMainForm");
    }
    EXPECT_TRUE(MainForm.isNull());
}
