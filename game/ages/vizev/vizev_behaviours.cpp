/*
 * Offers the Vizev's behaviour classes to a class catalogue, with one template call for each
 * class. The catalogue and the context come in by reference and go unchanged into each call, and
 * no condition picks between the classes. The headers above supply the class definitions that the
 * calls need. One header can declare several classes, so including it is not enough: a new class
 * also needs its own line in the function.
 */
#include "game/ages/vizev/vizev_behaviours.h"

#include "game/ages/vizev/cell_locks_figurines.h"
#include "game/ages/vizev/cell_puzzle.h"
#include "game/ages/vizev/conductor_glows.h"
#include "game/ages/vizev/elevator_nodes.h"
#include "game/ages/vizev/lightning_flashes.h"
#include "game/ages/vizev/power_consoles.h"
#include "game/ages/vizev/statuette_nodes_cell_lights.h"
#include "game/ages/vizev/tutorial_device.h"
#include "game/ages/vizev/zone01_nodes.h"
#include "game/ages/vizev/zone02_nodes.h"
#include "game/ages/vizev/zone03_prison_door_nodes.h"
#include "game/ages/vizev/zone04_nodes.h"
#include "game/ages/vizev/zone04_telescope.h"
#include "game/ages/vizev/zone06_dial_roulettes_balls.h"
#include "game/kit/behaviour_offer.h"

namespace vt {

// Each of the age's puzzles and machines joins this table with one line when
// its source does.
void OfferVizevBehaviours(TVClassCatalog& catalog, const TVBehaviourContext& context)
{
    Offer<w3_z02_n070>(catalog, context);
    Offer<w3_z02_n230>(catalog, context);
    Offer<w3_z04_n130>(catalog, context);
    Offer<w3_ascenseur>(catalog, context);
    Offer<w3_z01_n200>(catalog, context);
    Offer<w3_ascenseur_static>(catalog, context);
    Offer<w3_z01_n100>(catalog, context);
    Offer<w3_z01_n190>(catalog, context);
    Offer<w3_z05_n020>(catalog, context);
    Offer<w3_z02_n020>(catalog, context);
    // The zone in a class name does not tell which header declares it: zone01_nodes.h holds only
    // n110, n251, n252 and n271 of the zone 01 classes listed here.
    Offer<w3_z01_n080>(catalog, context);
    Offer<w3_z01_n110>(catalog, context);
    Offer<w3_z01_n251>(catalog, context);
    Offer<w3_z01_n252>(catalog, context);
    Offer<w3_z01_n271>(catalog, context);
    // This class and w3_z02_n201 share the base ZoneTwoPanelNode. Only the two derived classes are
    // offered, as they supply the member names the base binds.
    Offer<w3_z02_n060>(catalog, context);
    Offer<w3_z02_n201>(catalog, context);
    Offer<w3_z02_n210>(catalog, context);
    Offer<w3_z02_n104>(catalog, context);
    Offer<w3_z02_n500>(catalog, context);
    Offer<w3_z03_n050>(catalog, context);
    Offer<w3_z03_n053>(catalog, context);
    Offer<w3_z05_n030>(catalog, context);
    Offer<w3_z02_n202>(catalog, context);
    // The four classes from here to w3_z02_tutor_state come from tutorial_device.h, and each
    // carries its own key in kKey.
    Offer<w3_tutorial_device>(catalog, context);
    Offer<w3_circuit_book_open>(catalog, context);
    Offer<w3_rockship>(catalog, context);
    Offer<w3_z02_tutor_state>(catalog, context);
    Offer<w3_splinter_cell_lights>(catalog, context);
    Offer<w3_z05_n050>(catalog, context);
    Offer<w3_z05_n070>(catalog, context);
    Offer<w3_z05_n080>(catalog, context);
    Offer<w3_z06_n030>(catalog, context);
    Offer<w3_z06_n040>(catalog, context);
    Offer<w3_z06_n050>(catalog, context);
    Offer<w3_z06_n060>(catalog, context);
    Offer<w3_z06_n070>(catalog, context);
    Offer<w3_z04_n100>(catalog, context);
    Offer<w3_z04_n110>(catalog, context);
    Offer<w3_z04_n150>(catalog, context);
    Offer<w3_z04_n160>(catalog, context);
    Offer<w3_z04_n170>(catalog, context);
    Offer<w3_z04_n180>(catalog, context);
    Offer<w3_z04_n200>(catalog, context);
    Offer<w3_lightning>(catalog, context);
    Offer<w3_z06_n071>(catalog, context);
    Offer<w3_z06_n080>(catalog, context);
    Offer<w3_z06_n091>(catalog, context);
    Offer<w3_sc_music_instrument>(catalog, context);
    Offer<w3_sc_manager>(catalog, context);
    Offer<w3_sc_utils>(catalog, context);
    Offer<w3_sc_locks>(catalog, context);
    Offer<w3_sc_subnodes>(catalog, context);
    Offer<w3_sc_figurines>(catalog, context);
}

}  // namespace vt
