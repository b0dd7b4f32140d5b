/*
 * Fills the class catalog with the age's behaviours, one Offer call for each class, all handed the
 * same context. The classes are template arguments, so each must be fully declared by one of the
 * headers above, and a misspelt name stops the build. A class left out of the list still compiles,
 * but is not offered here. The calls return nothing that is looked at, so one line does not decide
 * whether the next one runs.
 */
#include "game/ages/vudurir/vudurir_behaviours.h"

#include "game/ages/vudurir/ball_network.h"
#include "game/ages/vudurir/bathysphere_shaft.h"
#include "game/ages/vudurir/bell_shaman_nodes.h"
#include "game/ages/vudurir/dream_world_memories.h"
#include "game/ages/vudurir/dream_world_scenes.h"
#include "game/ages/vudurir/final_puzzle_layout.h"
#include "game/ages/vudurir/guides_node.h"
#include "game/ages/vudurir/hand_lines.h"
#include "game/ages/vudurir/irrigation_devices.h"
#include "game/ages/vudurir/ring_bell_timer.h"
#include "game/ages/vudurir/three_guides.h"
#include "game/ages/vudurir/wheels_flyby_flowers.h"
#include "game/ages/vudurir/zone02_nodes.h"
#include "game/ages/vudurir/zone04_nodes.h"
#include "game/ages/vudurir/zone05_nodes.h"
#include "game/ages/vudurir/zone06_nodes.h"
#include "game/kit/behaviour_offer.h"

namespace vt {

// Each of the age's puzzles and machines joins this table with one line when
// its source does.
void OfferVudurirBehaviours(TVClassCatalog& catalog, const TVBehaviourContext& context)
{
    Offer<w4_z01_n070>(catalog, context);
    Offer<w4_z02_n160>(catalog, context);
    Offer<w4_z02_n190>(catalog, context);
    Offer<w4_z02_n200>(catalog, context);
    Offer<w4_z02_n290>(catalog, context);
    Offer<w4_z02_n300>(catalog, context);
    Offer<w4_z05_n120>(catalog, context);
    // This class and the next four are implemented together in wheels_flyby_flowers.cpp, and their
    // keys read the same as their class names.
    Offer<w4_z01_irri3snd>(catalog, context);
    Offer<w4_z01_n050>(catalog, context);
    Offer<w4_z01_n060>(catalog, context);
    Offer<w4_z01_n010>(catalog, context);
    Offer<w4_z02_big_flowers>(catalog, context);
    Offer<w4_z06_n030>(catalog, context);
    Offer<w4_z06_n070>(catalog, context);
    Offer<w4_z06_n080>(catalog, context);
    Offer<w4_z06_n110>(catalog, context);
    Offer<w4_z06_n250>(catalog, context);
    Offer<w4_z06_n290>(catalog, context);
    Offer<w4_z02_n010>(catalog, context);
    Offer<w4_z02_n110>(catalog, context);
    // Not a repeat of w4_z02_n200 offered further up: the two are distinct types, and neither line
    // stands in for the other. The same holds for w4_z05_n120 and w4_z05_n121, and for w4_z06_n160
    // and w4_z06_n161.
    Offer<w4_z02_n201>(catalog, context);
    Offer<w4_z02_n210>(catalog, context);
    Offer<w4_z02_n220>(catalog, context);
    Offer<w4_z02_n241>(catalog, context);
    Offer<w4_z02_small_flowers>(catalog, context);
    Offer<TVAIHandLines>(catalog, context);
    // The key here is "aiguidesmanager", which differs from the class name, so renaming the class
    // leaves the key as it is. Only the manager is offered: the fire, water and wind guides are
    // plain objects it owns, and they need no line of their own.
    Offer<TVAIGuidesManager>(catalog, context);
    Offer<w4_z04_mouth>(catalog, context);
    Offer<w4_z04_n020>(catalog, context);
    Offer<w4_z04_n050>(catalog, context);
    Offer<w4_z04_n090>(catalog, context);
    Offer<w4_z04_n200>(catalog, context);
    Offer<w4_z04_n230>(catalog, context);
    Offer<w4_z05_n030>(catalog, context);
    Offer<w4_z05_n050>(catalog, context);
    Offer<w4_z05_n060>(catalog, context);
    Offer<w4_z05_n121>(catalog, context);
    Offer<w4_z05_n130>(catalog, context);
    Offer<w4_z05_stenope>(catalog, context);
    Offer<w4_ring_bell>(catalog, context);
    Offer<w4_z03_bell>(catalog, context);
    Offer<w4_z03_n010>(catalog, context);
    Offer<w4_z03_n020>(catalog, context);
    Offer<w4_z03_n021>(catalog, context);
    Offer<w4_z03_n090>(catalog, context);
    Offer<w4_z03_temple>(catalog, context);
    Offer<w4_z03_n050>(catalog, context);
    Offer<w4_z06_n061>(catalog, context);
    Offer<w4_z06_n010>(catalog, context);
    Offer<w4_z06_n020>(catalog, context);
    Offer<w4_z06_n140>(catalog, context);
    Offer<w4_z06_n060>(catalog, context);
    Offer<w4_z06_n160>(catalog, context);
    Offer<w4_z06_n161>(catalog, context);
    Offer<w4_z06_n200>(catalog, context);
    Offer<w4_z06_n210>(catalog, context);
    Offer<w4_z06_n220>(catalog, context);
    Offer<w4_z06_n230>(catalog, context);
    Offer<w4_z06_n240>(catalog, context);
    Offer<w4_dreamworld>(catalog, context);
    Offer<w4_dreamworld_final_part_a>(catalog, context);
    Offer<w4_final_puzzle>(catalog, context);
    Offer<w4_dreamworld_puzzle>(catalog, context);
}

}  // namespace vt
