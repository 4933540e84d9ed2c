// Shared by the music playlist and the MP3 items: connect a file source of a DirectShow
// filter graph anew and play it from its beginning.
#pragma once

#include "sound/dshow_interfaces.h"

namespace zv {

// Finds the source's pin "Output" (none: fails), stops the graph, takes every filter out
// of the graph and puts it back without a name (which drops every connection), renders
// the pin, sets the position to 0 (the stop position unchanged) and runs the graph. True
// when the pin was rendered and the graph runs.
bool RebuildAndRun(IGraphBuilder* graph, IBaseFilter* source);

// Stops the graph and takes every filter out of it, so that it holds nothing.
void EmptyGraph(IGraphBuilder* graph);

// The number of filters in the graph (0 without one).
int CountFilters(IGraphBuilder* graph);

}  // namespace zv
