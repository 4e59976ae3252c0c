// Placed first on the include path of the libraries without widgets: every Qt Gui header
// includes this one before anything else, so reaching one from there stops the build here.
#error "Qt Gui included from a logic library: drawing belongs in a view library (src/<subsystem>/view)"
