// What a start of the program hands the instance that already runs.

#include "app/SecondStart.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

struct Start {
    const char* name;
    QStringList arguments;
    QJsonObject request;
};

void PrintTo(const Start& start, std::ostream* os)
{
    *os << start.name;
}

class SecondStartRequest : public ::testing::TestWithParam<Start> {};

TEST_P(SecondStartRequest, HandsOverTheLinksOrBringsTheAppForward)
{
    EXPECT_EQ(SecondStart::request(GetParam().arguments), GetParam().request);
}

const QString note = QStringLiteral("quorvantelis://note/8C1F3E0A-0000-4000-8000-000000000001/3");

INSTANTIATE_TEST_SUITE_P(Starts, SecondStartRequest,
                         ::testing::Values(Start{"Plain", {"quorvantelis"}, {{"reopen", true}}},
                                           Start{"Links",
                                                 {"quorvantelis", note, "other", "QUORVANTELIS:x"},
                                                 {{"urls", QJsonArray{note, "QUORVANTELIS:x"}}}},
                                           Start{"LinksInTheBackground",
                                                 {"quorvantelis", "--background", note},
                                                 {{"urls", QJsonArray{note}}}},
                                           Start{"Background", {"quorvantelis", "--background"}, {}},
                                           Start{"TheProgramPathIsNoLink", {"quorvantelis:"}, {{"reopen", true}}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
