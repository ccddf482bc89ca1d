#pragma once
// A row of a table of messages: how the message is raised, and the title and text it shows.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "model/Feedback.h"

namespace vost::testing {

struct MessageCase {
    const char* name;
    std::function<std::optional<Message>()> run;
    const char* title;
    std::string text;
};

inline void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

inline void ExpectTitleAndText(const MessageCase& c) {
    const auto message = c.run();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->title, c.title);
    EXPECT_EQ(message->text, c.text);
}

}  // namespace vost::testing
