// One QApplication for the whole GUI test executable, on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {
// Static registration makes googletest build the application before the first test and destroy it
// after the last.
class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // QApplication reads this when constructed, so it is set first; a non-empty value from the
        // caller wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QApplication::instance()) app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    // QApplication keeps references to argc and argv, so they must outlive app_.
    int argc_ = 1;
    char name_[16] = "test_editors";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// googletest owns and deletes the environment.
[[maybe_unused]] auto* const env = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);
}  // namespace
