#include "toolcli/progress_line.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace toolcli {
namespace {

TEST(ProgressLine, OneLineRewrittenInPlaceAsThePercentageChanges)
{
    std::ostringstream out;
    {
        ProgressLine line(out, true);
        line.update(0, 1000);
        line.update(4, 1000);    // still 0 %: not written again
        line.update(512, 1000);
        line.update(1000, 1000);
        line.update(2000, 1000);  // past the end counts as the end
    }                             // ended by its destructor
    EXPECT_EQ(out.str(),
              "\rWriting: 0 of 1000 bytes (0%)"
              "\rWriting: 512 of 1000 bytes (51%)"
              "\rWriting: 1000 of 1000 bytes (100%)\n");
}

TEST(ProgressLine, NothingWhereNotShownOrWithoutATotal)
{
    std::ostringstream out;
    ProgressLine hidden(out, false);
    hidden.update(10, 100);
    hidden.finish();
    ProgressLine empty(out, true);
    empty.update(0, 0);
    empty.finish();
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace toolcli
