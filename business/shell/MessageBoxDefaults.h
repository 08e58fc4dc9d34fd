#pragma once

// Gives every message box of the client its size (360 x 254) and its style
// sheet. Needs no application object and no loaded resource: the sheet only
// names its pictures, which are looked up when a box is shown. Called once at
// start, before the first box can appear.
void initMessageBoxDefaults();
