#include "gp/diagnostics/assertion.hpp"
#include "gp/diagnostics/message.hpp"
#include "gp/diagnostics/yaml_error.hpp"

#include "child_process.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace VQ::GP {
namespace {

CharSequence<char> sequence(const char* text)
{
    return {text, std::strlen(text)};
}

TEST(AssertionFailure, ShowsFileLineAndTextThenExitsWithStatus1)
{
    const auto result = testing::runInChild([] { Assertion::failed("gp/src/Widget", 12, "size > 0"); });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "Message::show -> Error gp/src/Widget:12\n\nsize > 0\n");
}

TEST(AssertionFailure, WithoutTextShowsFileAndLine)
{
    const auto result = testing::runInChild([] { Assertion::failed("gp/src/Common/Init_GP", 65, nullptr); });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "Message::show -> Error gp/src/Common/Init_GP:65\n");
}

TEST(AssertionFailure, TextsThatAreNotShortAsciiAreLeftOut)
{
    const std::string overlong(1025, 'x');
    const auto nonAscii = testing::runInChild([] { Assertion::failed("a.cpp", 1, "gr\xC3\xB6\xC3\x9F" "e"); });
    EXPECT_EQ(nonAscii.exitCode, 1);
    EXPECT_EQ(nonAscii.out, "Message::show -> Error a.cpp:1\n");

    const auto longText = testing::runInChild([&] { Assertion::failed("a.cpp", 2, overlong.c_str()); });
    EXPECT_EQ(longText.out, "Message::show -> Error a.cpp:2\n");

    const auto longFile = testing::runInChild([&] { Assertion::failed(overlong.c_str(), 3, "t"); });
    EXPECT_EQ(longFile.out, "Message::show -> Error (null):3\n\nt\n");
}

TEST(AssertionFailure, RunsTheHooksAroundTheReport)
{
    const auto result = testing::runInChild([] {
        Assertion::setReportHooks([] { std::printf("pre\n"); },
                                  [](Message::eButton button) { std::printf("post %d\n", button); });
        Assertion::failed("b.cpp", 7, nullptr);
    });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "pre\nMessage::show -> Error b.cpp:7\npost 0\n");
}

TEST(AssertionFailure, ThrowsWhenSetTo)
{
    Assertion::setThrowOnAssertion(true);
    try {
        Assertion::failed("c.cpp", 9, "broken");
        ADD_FAILURE() << "no exception";
    } catch (const Assertion::exception& e) {
        EXPECT_STREQ(e.what(), "Assertion in c.cpp:9 broken");
        EXPECT_EQ(e.line(), 9);
    }
    try {
        Assertion::failed("c.cpp", 10, nullptr);
    } catch (const Assertion::exception& e) {
        EXPECT_STREQ(e.what(), "Assertion in c.cpp:10");
        EXPECT_EQ(e.text(), nullptr);
    }
    Assertion::setThrowOnAssertion(false);
}

TEST(MessageShow, WithoutAFunctorPrintsAndAnswersForTheType)
{
    const struct {
        int type;
        Message::eButton answer;
    } cases[] = {{0, Message::eButtonOK},     {1, Message::eButtonCancel}, {2, Message::eButtonNo},
                 {3, Message::eButtonCancel}, {4, Message::eButtonCancel}, {5, Message::eButtonIgnore},
                 {9, Message::eButtonNone},   {-1, Message::eButtonNone}};
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(Message::show(sequence("Disk full"), c.type, 0, 0, nullptr), c.answer) << c.type;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Message::show -> Disk full\n");
    }
    ::testing::internal::CaptureStdout();
    Message::show(CharSequence<char>{"abcdef", 3}, 0, 0, 0, "Title");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Message::show [Title] -> abc\n");
}

TEST(MessageShow, AnInstalledFunctorAnswers)
{
    std::string seen;
    Message::s_showMessageFunctor = [&](const CharSequence<char>& text, Message::eType type, Message::eButton,
                                        Message::eIcon, const char* title) {
        seen = text.str() + "|" + std::to_string(type) + "|" + title;
        return Message::eButtonYes;
    };
    EXPECT_EQ(Message::show(sequence("Go on?"), Message::eTypeYesNo, Message::eButtonNo, 0, "Q"), Message::eButtonYes);
    EXPECT_EQ(seen, "Go on?|2|Q");
    Message::s_showMessageFunctor = nullptr;
}

// The handler is installed when the library is loaded, before init.
TEST(YamlErrors, TheStartUpHandlerThrowsARuntimeError)
{
    try {
        Yaml::reportError("unexpected token", {"config.yaml", 14});
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "RapidYAML: unexpected token (config.yaml, line 14)");
    }
}

}  // namespace
}  // namespace VQ::GP
