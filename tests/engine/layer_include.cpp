// Compiled by the layer tests from one layer's include root with
// LAYER_HEADER naming a header: a header of the layer itself or below it must
// be found, one of a layer above must not.
#include LAYER_HEADER
