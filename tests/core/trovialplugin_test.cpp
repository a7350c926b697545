// The plug-in object: interfaces, start-up, log-in and log-out, hub events and teardown.
#include <gtest/gtest.h>

#include "contactlist/contactlistpanel.h"
#include "pluginfixture.h"

namespace {

TEST_F(PluginTest, Debug) {
  startSession();
  EXPECT_NE(plugin->contactListPanel()->operator HTUVIWND(), nullptr);
}

}  // namespace
