/*
 * Hands one age's behaviour classes to the class catalog. The single function is a straight run of
 * Offer calls with no branch, no return value and no state of its own. Each call names one class
 * as its template argument and passes on the same catalog and context. The class definitions come
 * from the headers included here, so a class from a new source needs its header in this list as
 * well as its own line below.
 */
#include "game/ages/zazuvur/zazuvur_behaviours.h"

#include "game/ages/zazuvur/bridge_levers.h"
#include "game/ages/zazuvur/crystal_viewer.h"
#include "game/ages/zazuvur/davur_bedroom.h"
#include "game/ages/zazuvur/day_zone02.h"
#include "game/ages/zazuvur/day_zone04_intro.h"
#include "game/ages/zazuvur/day_zone01.h"
#include "game/ages/zazuvur/family_tree_pillow.h"
#include "game/ages/zazuvur/garden_microscope_fireflies.h"
#include "game/ages/zazuvur/garden_projector_lamp.h"
#include "game/ages/zazuvur/garden_power_puzzle.h"
#include "game/ages/zazuvur/joyride_elevators.h"
#include "game/ages/zazuvur/kitchen_oven.h"
#include "game/ages/zazuvur/linking_chamber.h"
#include "game/ages/zazuvur/lever_panels.h"
#include "game/ages/zazuvur/observatory_telescope.h"
#include "game/ages/zazuvur/power_station_book_stand.h"
#include "game/ages/zazuvur/signal_device.h"
#include "game/ages/zazuvur/study_lamp_desk.h"
#include "game/ages/zazuvur/telescope_chairs.h"
#include "game/kit/behaviour_offer.h"

namespace vt {

// Each of the age's puzzles and machines joins this table with one line when
// its source does.
void OfferZazuvurBehaviours(TVClassCatalog& catalog, const TVBehaviourContext& context)
{
    // The class stands in angle brackets because neither argument mentions it, so the compiler
    // could not deduce it. A misspelt or undeclared class therefore stops the build here instead
    // of going missing at run time.
    Offer<w1_z01_n020>(catalog, context);
    Offer<w1_z01_n040>(catalog, context);
    Offer<w1_z01_n190>(catalog, context);
    Offer<w1_z01_n250>(catalog, context);
    Offer<w1_z02_n060>(catalog, context);
    Offer<w1_z01_n200>(catalog, context);
    Offer<w1_z01_n210>(catalog, context);
    Offer<w1_z01_n230>(catalog, context);
    Offer<w1_z03_n010>(catalog, context);
    Offer<w1_z03_n060>(catalog, context);
    Offer<w1_z03_oil_lamp_effect>(catalog, context);
    Offer<w1_z03_n090>(catalog, context);
    Offer<w1_z03_lampe_livre>(catalog, context);
    Offer<w1_z04_n110>(catalog, context);
    Offer<w1_z09_n010>(catalog, context);
    Offer<w1_z09_n020>(catalog, context);
    Offer<w1_z09_n040>(catalog, context);
    Offer<w1_z09_n050>(catalog, context);
    Offer<w1_z09_n060>(catalog, context);
    Offer<w1_z09_n070>(catalog, context);
    Offer<w5_z02_n031>(catalog, context);
    // The lines are not sorted by name: w1_z01 classes open the list and turn up again here, after
    // w1_z09 and w5_z02 ones. Search the whole function before adding a class, since each one is
    // offered once.
    Offer<w1_z01_n021>(catalog, context);
    Offer<w1_z01_n270>(catalog, context);
    Offer<w1_z09_n030>(catalog, context);
    Offer<w1_z09_plants>(catalog, context);
    Offer<w1_z01_n290>(catalog, context);
    Offer<w1_z01_n140>(catalog, context);
    // This is the one class here whose name lacks the usual w and z prefix, so a search by prefix
    // does not find it.
    Offer<sounddevice>(catalog, context);
    Offer<w5_z02_n020>(catalog, context);
    Offer<w5_z02_n030>(catalog, context);
    Offer<w5_z02_n060>(catalog, context);
    Offer<w5_z02_n070>(catalog, context);
    Offer<w5_z02_n130>(catalog, context);
    Offer<w5_z02_n140>(catalog, context);
    Offer<w5_z04_incub>(catalog, context);
    Offer<w5_z04_n040>(catalog, context);
    Offer<w5_z04_n050>(catalog, context);
    Offer<w5_z04_n090>(catalog, context);
    Offer<w5_z04_n110>(catalog, context);
    Offer<w5_z04_n130>(catalog, context);
    Offer<w5_z04_n140>(catalog, context);
    Offer<w5_z09_n030>(catalog, context);
    Offer<w6_z01_n021>(catalog, context);
    Offer<w1_z02_n041>(catalog, context);
    Offer<w1_z02_n010>(catalog, context);
    Offer<w1_z02_n030>(catalog, context);
    Offer<w1_z02_n150>(catalog, context);
    Offer<w1_z02_n160>(catalog, context);
    Offer<w1_z02_n170>(catalog, context);
    Offer<w5_z01_n010>(catalog, context);
    Offer<w5_z01_n020>(catalog, context);
    Offer<w5_z01_n040>(catalog, context);
    Offer<w5_z01_n050>(catalog, context);
    // A separate type from w5_z01_n050 in the line above. Offering one does not offer the other,
    // so each needs its own line.
    Offer<w5_z01_n050_libellule>(catalog, context);
    Offer<w5_z01_n110>(catalog, context);
    Offer<w5_z01_n130>(catalog, context);
    Offer<w5_z01_n140_manette>(catalog, context);
    Offer<w5_z01_n140_piaf>(catalog, context);
    Offer<w5_z01_n160>(catalog, context);
    Offer<w5_z01_n190>(catalog, context);
    Offer<w5_z01_n200>(catalog, context);
    Offer<w5_z01_n290>(catalog, context);
    Offer<w1_z05_n020>(catalog, context);
    Offer<w1_z05_n050>(catalog, context);
    Offer<w1_z05_n052>(catalog, context);
    Offer<w1_z05_oven>(catalog, context);
    Offer<w1_z06_n010>(catalog, context);
    Offer<w1_z06_n020>(catalog, context);
    Offer<w1_z06_n040>(catalog, context);
    Offer<w1_z06_n050>(catalog, context);
    Offer<w1_z07_n030>(catalog, context);
    Offer<w1_z07_n020>(catalog, context);
    Offer<w1_z07_n040>(catalog, context);
    // Also a type of its own: w1_z04_n110, without the final letter, is offered much further up.
    Offer<w1_z04_n110a>(catalog, context);
    Offer<w1_z04_n120>(catalog, context);
    Offer<w1_z04_n122>(catalog, context);
    Offer<w1_z04_n130>(catalog, context);
    Offer<w1_z04_n131>(catalog, context);
}

}  // namespace vt
