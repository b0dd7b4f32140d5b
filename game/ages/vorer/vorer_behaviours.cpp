/*
 * Offers the age's behaviour classes to a class catalogue, one template call for each class, all
 * with the same context. A class appears here only as a template argument, so the header that
 * declares it has to be among the includes. The function returns nothing and keeps no state of its
 * own. Classes built on VorerNode hold the context by reference, so the context they are
 * constructed with must outlive them.
 */
#include "game/ages/vorer/vorer_behaviours.h"

#include "game/ages/vorer/age_key_creatures.h"
#include "game/ages/vorer/bridge_mechanisms.h"
#include "game/ages/vorer/forest_fruit_omnis.h"
#include "game/ages/vorer/forest_gate_lock.h"
#include "game/ages/vorer/lakehouse_bridges.h"
#include "game/ages/vorer/lakehouse_closeups.h"
#include "game/ages/vorer/omni_video_panels.h"
#include "game/ages/vorer/omnis_compass_luminous.h"
#include "game/ages/vorer/predator_hunt.h"
#include "game/ages/vorer/shipwreck_machines.h"
#include "game/ages/vorer/shipwreck_rigging.h"
#include "game/ages/vorer/telescope_lens_view.h"
#include "game/ages/vorer/zone02_nodes.h"
#include "game/ages/vorer/zone03_wheels_plan_sounds.h"
#include "game/ages/vorer/scavenger_animations.h"
#include "game/ages/vorer/forest_animals.h"
#include "game/kit/behaviour_offer.h"

namespace vt {

// Each of the age's puzzles and machines joins this table with one line when
// its source does.
void OfferVorerBehaviours(TVClassCatalog& catalog, const TVBehaviourContext& context)
{
    // The calls are grouped loosely by zone and are not sorted, so search the whole list for a
    // class before adding a line for it.
    Offer<w2_z04_n080>(catalog, context);
    Offer<w2_z06_n010>(catalog, context);
    Offer<w2_z06_n020>(catalog, context);
    Offer<w2_z06_n040>(catalog, context);
    Offer<w2_z06_n050>(catalog, context);
    Offer<w2_z06_n060>(catalog, context);
    // The zone 01 classes run from here to w2_z01_tangage, with n170 ahead of n140 and n150.
    Offer<w2_z01_n040>(catalog, context);
    Offer<w2_z01_n050>(catalog, context);
    Offer<w2_z01_n070>(catalog, context);
    Offer<w2_z01_n080>(catalog, context);
    Offer<w2_z01_n100>(catalog, context);
    Offer<w2_z01_n170>(catalog, context);
    Offer<w2_z01_n140>(catalog, context);
    Offer<w2_z01_n150>(catalog, context);
    Offer<w2_z01_tangage>(catalog, context);
    // Zone 12 is split: five of its classes stand here and three more close the list.
    Offer<w2_z12_n151>(catalog, context);
    Offer<w2_z12_n150>(catalog, context);
    Offer<w2_z12_n200>(catalog, context);
    Offer<w2_z12_n210>(catalog, context);
    Offer<w2_z12_timer>(catalog, context);
    Offer<w2_z03_n020_070_072>(catalog, context);
    Offer<w2_z03_n071>(catalog, context);
    Offer<w2_z03_n030>(catalog, context);
    Offer<w2_instrument_music>(catalog, context);
    Offer<w2_z03_n070>(catalog, context);
    Offer<w2_z03_n050>(catalog, context);
    Offer<w2_z03_n073>(catalog, context);
    // These eight classes, down to w2_z02_electricsnd, are the ones zone02_nodes.h declares.
    Offer<w2_z02_n010>(catalog, context);
    Offer<w2_z02_n012>(catalog, context);
    Offer<w2_z02_n020>(catalog, context);
    Offer<w2_z02_n070>(catalog, context);
    Offer<w2_z02_n190>(catalog, context);
    Offer<w2_z02_n230>(catalog, context);
    Offer<w2_z02_breaking_wall>(catalog, context);
    Offer<w2_z02_electricsnd>(catalog, context);
    Offer<w2_z05_n040>(catalog, context);
    Offer<w2_z05_n060>(catalog, context);
    Offer<w2_z05_n080>(catalog, context);
    Offer<w2_z05_n08x>(catalog, context);
    Offer<w2_z05_n090>(catalog, context);
    Offer<w2_z05_n110>(catalog, context);
    Offer<w2_z05_n130>(catalog, context);
    Offer<w2_z05_n140>(catalog, context);
    Offer<w2_z05_n150>(catalog, context);
    Offer<w2_z05_n160>(catalog, context);
    Offer<w2_z05_n170>(catalog, context);
    Offer<w2_z05_n171>(catalog, context);
    // Zone 06 continues here; its nodes n010 to n060 stand near the top of the list.
    Offer<w2_z06_n090>(catalog, context);
    Offer<w2_z06_n120>(catalog, context);
    Offer<w2_z06_n140>(catalog, context);
    Offer<w2_z06_n150>(catalog, context);
    Offer<w2_z06_n170>(catalog, context);
    // The telescope view, declared in telescope_lens_view.h, derives from VorerNode and so keeps
    // the context reference described above.
    Offer<w2_z06_n180>(catalog, context);
    Offer<w2_z07_n010>(catalog, context);
    Offer<w2_z07_n020>(catalog, context);
    Offer<w2_z07_n021>(catalog, context);
    Offer<w2_z07_n060>(catalog, context);
    Offer<w2_z12_n100>(catalog, context);
    Offer<w2_z12_n130>(catalog, context);
    Offer<w2_z12_n190>(catalog, context);
}

}  // namespace vt
