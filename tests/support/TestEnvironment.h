#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// Gives every test its own world: a fresh temporary QUORVANTELIS_HOME (and XDG data home, so
// the Trash is the test's own), plat::Sim reset and scripted, the clock on virtual time, and the
// standard settings domain reopened there.
class FreshWorld : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

    // The current test's app home.
    static QString home();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace testsupport
