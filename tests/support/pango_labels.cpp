// Linked into the test programs whose screens show TTF labels: before any test runs, labels are
// drawn with Pango, as in the desktop runners.
#include <gtest/gtest.h>

#include "petal/pango_text_rasterizer.h"

namespace {

class PangoLabels : public ::testing::Environment {
  public:
    void SetUp() override { petal::PangoTextRasterizer::install(); }
};

[[maybe_unused]] ::testing::Environment* const kPangoLabels =
    ::testing::AddGlobalTestEnvironment(new PangoLabels);

}  // namespace
