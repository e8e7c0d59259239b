#pragma once
// A headless game per test: a fresh engine and data directory, ads that always
// fill (and no app-open ad), the consent already given, both sound switches on,
// and the recorders of sounds, analytics and opened pages emptied.
#include "engine/core/time.h"
#include "engine/platform/analytics.h"
#include "engine/platform/audio.h"
#include "engine/platform/url_opener.h"
#include "game/scenes/ads_prefab.h"
#include "game/services/ads_wrapper.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "support/engine_fixture.h"

namespace mvtest {

class GameTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedAds_ = medivane::prefab::AdsLayerSettings::Current();
    medivane::prefab::AdsLayerSettings& ads = medivane::prefab::AdsLayerSettings::Current();
    ads.primaryFillRate = 1;
    ads.secondaryFillRate = 1;
    ads.appOpenFillRate = 0;
    medivane::Constans::Reset();
    medivane::MyUtils::SetInt(medivane::AdsWrapper::ConsentValue, 1);
    medivane::MyUtils::SetBool(medivane::MyConstants::KEY_SOUND, true);
    medivane::MyUtils::SetBool(medivane::MyConstants::SFX_KEY_SOUND, true);
    if (auto* audio = mv::Audio::Headless()) audio->ClearPlays();
    if (auto* rec = mv::Analytics::Recorder()) rec->Clear();
    if (auto* url = mv::Url::Headless()) url->Clear();
  }
  void TearDown() override {
    medivane::prefab::AdsLayerSettings::Current() = savedAds_;
    mv::Time::SetTimeScale(1);
    medivane::Constans::Reset();
    EngineTest::TearDown();
  }

 private:
  medivane::prefab::AdsLayerSettings savedAds_;
};

}  // namespace mvtest
