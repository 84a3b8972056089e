// RoadDressing: what the window adds to the road laid for a level, so that
// it reads as a road in a landscape: grass on both sides, edge lines and a
// dashed centre line, striped kerbs over the rails, a chequered start line,
// a chequered band on the finish arch, and the scenery of assets/
// scenery.json.
//
// All of it is drawing data (an engine::StaticMeshes on the dressing's own
// object): no collider, no body, no object per shape, nothing that any rule
// sees. The scene makes this behaviour only when a window draws (headless
// there is nothing to dress), after the road builder, so that at its Start
// the road is laid and the end piece is in place. Colours come from the
// theme's shared materials (and the background for the grass), so a theme
// applied later, by the debug key, recolours the dressing too. The markings
// (lines, the kerbs' pale stripes) are light on a dark road and dark on a
// light one, whichever stands further from the road's colour (at least 3:1,
// MarkingOn): when the road's colour changes the dressing is laid again.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/render/color.h"
#include "game/assets/scenery.h"
#include "game/level/road_builder.h"
#include "game/level/road_manager.h"
#include "game/state/progress.h"

namespace zestrun {

class RoadDressing final : public engine::Cloneable<RoadDressing, engine::Behaviour> {
public:
    const RoadContent* content = nullptr;     // the road's sizes
    const SceneryContent* scenery = nullptr;  // the props beside it
    RoadMaterials materials;                  // the theme's shared materials
    float startLineZ = 0.0f;                  // world z of the chequered start line
    engine::Handle<RoadManager> roadManager;  // the road laid, and where its end piece went
    engine::Handle<Progress> progress;        // the level, which lays out the scenery

    void Start() override;   // builds the dressing of the road now laid
    void Update() override;  // lays it again when the theme gave the road another colour

private:
    void Build();
    engine::Color builtFor_{};  // the road's colour the markings were chosen for
};

// The colour of the markings on a road of colour `road`: near white or near ink, whichever contrasts more.
engine::Color MarkingOn(engine::Color road);

}  // namespace zestrun
