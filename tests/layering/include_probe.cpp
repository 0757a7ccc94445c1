// Includes the one header named by PROBE_HEADER, to show whether a layer can
// see it.
#include PROBE_HEADER
