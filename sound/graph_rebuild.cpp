/*
 * Clears the connections of a DirectShow filter graph, either to render a source again and run it,
 * or to leave the graph empty. Both paths stop the graph first and then walk the list made by
 * Filters. The references in that list keep each filter alive while it is outside the graph.
 */
#include "sound/graph_rebuild.h"

#include <wrl/client.h>

#include <vector>

using Microsoft::WRL::ComPtr;

namespace zv {

namespace {

// Every filter of the graph, collected before any is removed: removing filters while an
// enumerator walks them puts the enumerator out of step.
std::vector<ComPtr<IBaseFilter>> Filters(IGraphBuilder* graph) {
  std::vector<ComPtr<IBaseFilter>> filters;
  ComPtr<IEnumFilters> each;
  if (!graph || FAILED(graph->EnumFilters(&each)) || !each) return filters;
  ComPtr<IBaseFilter> filter;
  while (each->Next(1, filter.ReleaseAndGetAddressOf(), nullptr) == S_OK) filters.push_back(filter);
  return filters;
}

// The graph must not be null here; EmptyGraph checks that before calling.
void StopGraph(IGraphBuilder* graph) {
  ComPtr<IMediaControl> control;
  if (SUCCEEDED(graph->QueryInterface(IID_PPV_ARGS(&control)))) control->Stop();
}

}  // namespace

bool RebuildAndRun(IGraphBuilder* graph, IBaseFilter* source) {
  if (!graph || !source) return false;
  ComPtr<IPin> output;
  if (FAILED(source->FindPin(L"Output", &output)) || !output) return false;
  ComPtr<IMediaControl> control;
  ComPtr<IMediaSeeking> seeking;
  if (FAILED(graph->QueryInterface(IID_PPV_ARGS(&control)))) return false;
  // Seeking is optional, unlike control: without it the rewind below is skipped and the graph
  // still runs.
  graph->QueryInterface(IID_PPV_ARGS(&seeking));
  control->Stop();
  for (const ComPtr<IBaseFilter>& filter : Filters(graph)) {
    graph->RemoveFilter(filter.Get());
    graph->AddFilter(filter.Get(), nullptr);
  }
  // Render prefers filters already in the graph when it connects the pin, which is why they were
  // put back first.
  if (FAILED(graph->Render(output.Get()))) return false;
  if (seeking) {
    LONGLONG start = 0;
    seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
  }
  return SUCCEEDED(control->Run());
}

void EmptyGraph(IGraphBuilder* graph) {
  if (!graph) return;
  StopGraph(graph);
  for (const ComPtr<IBaseFilter>& filter : Filters(graph)) graph->RemoveFilter(filter.Get());
}

int CountFilters(IGraphBuilder* graph) { return int(Filters(graph).size()); }

}  // namespace zv
