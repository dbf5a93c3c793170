#pragma once

// Registers the resources compiled into the static application library
// (icons, fonts). Safe to call more than once.
void initTovikResources();
