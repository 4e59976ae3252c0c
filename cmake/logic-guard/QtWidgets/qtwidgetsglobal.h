// Placed first on the include path of the libraries without widgets: every Qt Widgets header
// includes this one before anything else, so reaching one from there stops the build here.
#error "Qt Widgets included from a logic library: widgets belong in a view library (src/<subsystem>/view)"
