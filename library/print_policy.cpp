/*
 * Keeps a stack of print policies and works out which printer text goes to now. Begin adds a layer
 * and returns its place, the handle that End and DeliverPieces take. Target searches from the
 * innermost layer outwards for one that catches text and falls back on the device.
 */
#include "library/print_policy.h"

#include <algorithm>

namespace books {

int SessionPrint::Begin(PrintPolicy policy, Printer* device,
                        std::size_t piece) {
  Printer* below = Target(device);
  Layer& layer = layers_.emplace_back();
  layer.place = next_place_++;
  layer.policy = policy;
  if (policy == PrintPolicy::kInPieces && below != nullptr)
    layer.pieces.emplace(*below, piece);
  return layer.place;
}

bool SessionPrint::InForce(int place) const {
  return std::any_of(layers_.begin(), layers_.end(),
                     [place](const Layer& l) { return l.place == place; });
}

std::string SessionPrint::End(int place) {
  if (!InForce(place)) return "";
  std::string text;
  // Layers leave innermost first, and only the text held at `place` survives: with places 1, 2 and
  // 3 in force, End(2) drops 3 with its text and returns 2's.
  while (!layers_.empty()) {
    Layer& layer = layers_.back();
    const bool last = layer.place == place;
    if (last) text = layer.held.Output();
    layers_.pop_back();
    if (last) break;
  }
  if (run_place != 0 && !InForce(run_place)) run_place = 0;
  return text;
}

void SessionPrint::DeliverPieces(int place) {
  for (Layer& layer : layers_)
    if (layer.place == place && layer.pieces) layer.pieces->DeliverAll();
}

PrintPolicy SessionPrint::Policy() const {
  return layers_.empty() ? PrintPolicy::kAtOnce : layers_.back().policy;
}

Printer* SessionPrint::Target(Printer* device) {
  if (device == nullptr) return nullptr;
  // A layer that neither holds text nor has pieces is passed over.
  for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
    if (layer->policy == PrintPolicy::kHeldUntilCommit) return &layer->held;
    if (layer->pieces) return &*layer->pieces;
  }
  return device;
}

}  // namespace books
