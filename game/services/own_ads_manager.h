#pragma once
// The own ad: a full-screen picture of another of the maker's games, shown
// once on the launch that follows a quit. The sound controller stores the
// "ownads" marker when the app quits; the own-ads manager finds it at its
// start, removes it at once (so a later scene start in the same run shows
// nothing) and shows one of its ads, picked at random, a second later. A tap
// on the picture opens that game's store page and hides the panel.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

namespace medivane {

// One own ad: its picture (a sprite path) and its store page address.
struct Data {
  std::string sprite;
  std::string link;
};

class OwnAdsManager : public mv::Behaviour {
  MV_SCRIPT(OwnAdsManager)
 public:
  // ---- scene data ----
  std::vector<Data> links;
  mv::Ref<mv::GameObject> Panel;  // hidden at first
  mv::Ref<mv::Image> img;         // the picture inside the panel

  static void RegisterMethods(mv::MethodTableBuilder<OwnAdsManager>& m) {
    m.Add("ShowAdd", &OwnAdsManager::ShowAdd);
    m.Add("DisplayAdd", &OwnAdsManager::DisplayAdd);
    m.Add("OpenLink", &OwnAdsManager::OpenLink);
    m.Add("ClosePanel", &OwnAdsManager::ClosePanel);
  }

  void Start() override;
  // Waits 1 s, then shows an ad.
  mv::Routine ShowAdd();
  // Picks an ad at random and shows the panel with its picture; nothing when
  // there are no ads.
  void DisplayAdd();
  // Opens the store page of the ad on show and hides the panel.
  void OpenLink();
  // The panel's close button: hides the panel without opening anything.
  void ClosePanel();

  int index() const { return index_; }

 private:
  int index_ = -1;  // the ad on show
};

}  // namespace medivane
