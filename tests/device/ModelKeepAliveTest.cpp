#include "device/ModelDevice.h"
#include "support/DeviceFixture.h"

namespace kavix::test {
namespace {

// A model without a keep-alive report sends nothing.
class TNoKeepAliveModel : public TClassDevicePV21HK5 {
public:
    using TClassDevicePV21HK5::TClassDevicePV21HK5;
    uint8_t GetKeepAliveReportId() const override { return 0; }
};

TEST_F(DeviceFixture, KeepAliveWithoutReportIdSendsNothing) {
    // The attach's reads get no reply the mouse takes from the scripted mouse: they wait out the
    // reply time-out on the fake tick, not in real time.
    TFakeTick tick(1000, 1);
    TNoKeepAliveModel model(Context());
    controller.OnDeviceChange = [&] {
        model.UpdateBinding();
    };
    Plug(std::make_unique<TScriptedMouse>());
    ASSERT_TRUE(model.IsPresent());
    features.clear();
    EXPECT_FALSE(model.SendKeepAlive());
    EXPECT_TRUE(features.empty());
}

} // namespace
} // namespace kavix::test
