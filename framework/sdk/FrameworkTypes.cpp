#include "framework/sdk/FrameworkTypes.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/TypeRegistry.h"
#include "framework/sdk/AdVideoPlayer.h"
#include "framework/sdk/TestAds.h"

namespace Corvane {

void RegisterFrameworkTypes(engine::TypeRegistry& registry) {
    using engine::ComponentFields;
    registry.Register<Internal::AdVideoPlayer>("AdVideoPlayer",
                                               [](Internal::AdVideoPlayer& c, const ComponentFields& f) {
                                                   f.Ref("vPlayer", c.vPlayer);
                                                   f.Ref("mImg", c.mImg);
                                                   f.Ref("mCoolGo", c.mCoolGo);
                                                   f.Ref("mCoolLabel", c.mCoolLabel);
                                                   f.Ref("mCloseGo", c.mCloseGo);
                                                   f.Ref("mSoundGo", c.mSoundGo);
                                                   f.Ref("mSoundOnGo", c.mSoundOnGo);
                                                   f.Ref("mSoundOffGo", c.mSoundOffGo);
                                                   f.Ref("mDownloadGo", c.mDownloadGo);
                                                   f.Ref("mIcon", c.mIcon);
                                               });
    registry.Register<TestAds>("TestAds", [](TestAds& c, const ComponentFields& f) {
        f.Ref("initBtn", c.initBtn);
        f.Ref("loadFullBtn", c.loadFullBtn);
        f.Ref("showFullBtn", c.showFullBtn);
        f.Ref("loadRewardBtn", c.loadRewardBtn);
        f.Ref("showRewardBtn", c.showRewardBtn);
    });
}

} // namespace Corvane
