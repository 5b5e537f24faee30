#pragma once
// The scenery pieces and under-road grounds of the four themes, as templates under
// "LevelThemeObjects/<Theme>/<Piece>" (the theme assets name them). Every piece stands on its own
// origin, so a theme places it on the ground by its height alone.
//
//   Meadow  RoundTree, Bush, Rock, FlowerPatch, Mushroom; ground Meadow/Ground
//   Desert  Cactus, BarrelCactus, Dune, Mesa, DesertRock; ground Desert/Ground
//   Snow    SnowyPine, Snowman, IceCrystal, SnowRock, SnowDrift; ground Snow/Ground
//   Candy   Lollipop, CandyCane, Cupcake, Gumdrops; ground Candy/Ground
//
// Registering is process-wide and may be repeated; each template is built once per boot, the
// first time a theme asks for it.
void RegisterThemeTemplates();
