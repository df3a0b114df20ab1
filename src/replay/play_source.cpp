/*
 * Runs a live play's frames and reports each stage of them to the recorder. Start or StartFrom
 * sets up the world and script table, then Update, Draw and PauseFromOutside each act first and
 * tell the recorder afterwards.
 */
#include "replay/play_source.h"

#include "render/game_scene.h"

namespace replay {

void LivePlay::Start(world::World& w, script::PlayScript& script, int stage, uint32_t clock, int start_lives,
                     int pacing_mode, bool record) {
  if (record) recorder.Begin(w, stage, clock, start_lives, pacing_mode);
  world::StartPlay(w, stage, clock, start_lives, &script);
  if (record) recorder.NoteStarted(w, script.table);
}

void LivePlay::StartFrom(world::World& w, script::PlayScript& script, const PlayStart& from, int start_lives,
                         int pacing_mode, bool record) {
  // Copies the world, so the same start can be used again; of the script only the table is
  // replaced.
  w = from.world;
  script.table = from.table;
  if (record) {
    recorder.BeginFromWorld(from.world, from.world.play.stage, start_lives, pacing_mode);
    recorder.NoteStarted(w, script.table);
  }
}

world::PlayRequest LivePlay::Update(world::World& w, script::PlayScript& script, platform::InputHandOver& input,
                                    render::SceneCounters& /*counters*/) {
  const world::PlayRequest request = world::UpdatePlay(w, input, &script);
  // Must follow UpdatePlay, so that the recorder gets the world as this frame left it.
  recorder.NoteFrame(input.taken, w);
  return request;
}

void LivePlay::Draw(world::World& w, int32_t pacing_mode, render::SceneCounters& counters) {
  render::DrawGameScene(w, pacing_mode, counters);
  recorder.NotePicture();
}

void LivePlay::PauseFromOutside(world::World& w) {
  world::PausePlay(w);
  recorder.NoteOutsidePause();
}

}  // namespace replay
