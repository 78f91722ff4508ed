#include "fakes.h"

namespace kelvane::test {
namespace {

using Lifecycle = WindowTest;

TEST_F(Lifecycle, WindowOpensWithItsCaptionAndDefaults)
{
    Form1& form = window();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kelvane 8.00"));
    EXPECT_EQ(controls().Label3[0]->text(), QStringLiteral("  3"));
    EXPECT_EQ(controls().Label3[1]->text(), QStringLiteral("50"));
    EXPECT_FALSE(engine().isRunning());
}

} // namespace
} // namespace kelvane::test
