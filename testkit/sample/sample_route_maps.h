#pragma once
// The world maps of the sample's Zazuvur (w1) and Vorer (w2), as the music's
// route rules read them: per world a settings file naming each node's map,
// with map-to-map entries and "*" fallbacks, and the maps' node graphs. The
// Zazuvur maps "main" (the sample's world-1 nodes after the start node
// w1_z01_n090, and w1_z03_n060) and "gate" (w1_z06_n001, w1_z06_n002,
// w1_z06_n010); entering the gate from the main map passes w1_z06_n001, from
// elsewhere w1_z06_n002. Vorer's map "main" runs from its start w2_z02_n010
// through the lake nodes w2_z04_n080 and w2_z06_n070 to the sample's other
// world-2 nodes, the lakehouse's last; its zone 12 is the map "tower",
// entered by w2_z12_n010. Each chain links both ways.

#include <string>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

// Adds (or replaces) "map/w1.ini", "map/w2.ini" and their maps in `common`.
void AddSampleRouteMaps(M4BFolder& common);

}  // namespace vt::testkit
