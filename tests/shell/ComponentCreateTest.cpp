/*
 * Checks, for four shell components, that a failed engine layer initialisation makes create return
 * null and that the following create succeeds. A table of factories drives one loop, and the touch
 * registrations are looked at once, after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ShellFixture.h"
#include "kestrel/Layer.h"
#include "kestrel/testing/Faults.h"
#include "shell/MenuTouchDown.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingPanel.h"
#include "shell/TrayScrollLayer.h"

using namespace kestrel;

namespace {

using ComponentCreateTest = ComponentFixture;

// When the engine's layer cannot be initialised, create gives nothing and
// leaves nothing behind; the next create works.
TEST_F(ComponentCreateTest, AFailedLayerInitialisationGivesNothing) {
    const std::vector<std::pair<const char*, std::function<Node*()>>> creates = {
        {"TrayScrollLayer",
         [] { return TrayScrollLayer::create(std::vector<Node*>{}, 1, Rect(0, 0, 768, 275)); }},
        {"MenuTouchDown", [] { return MenuTouchDown::create(nullptr); }},
        {"ParticleSetup", [] { return ParticleSetup::create(); }},
        {"SettingPanel", [] { return SettingPanel::create(); }},
    };
    for (const auto& [name, create] : creates) {
        SCOPED_TRACE(name);
        // The fault is armed for one initialisation, so the first create uses it up and the second
        // meets a working engine.
        kestrel::testing::failNextLayerInits(1);
        EXPECT_EQ(create(), nullptr);
        EXPECT_NE(create(), nullptr);
    }
    EXPECT_TRUE(touchRegistrations().empty());
}

}  // namespace
