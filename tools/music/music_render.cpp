// Renders one piece of the game's music from a MIDI file into a seamless
// Ogg Vorbis loop.
//
//   krv-music-render <piece.mid> <soundfont.sf2> <piece.ogg> <serial> [--raw <file>]
//
// --raw also writes the finished loop before encoding, as interleaved 32-bit
// floats, for the tests that check the join without the codec in the way.
//
// The game plays a piece to its end and starts it again from the beginning,
// so the file must join its own start without a click. The MIDI file is
// played once through FluidSynth with a few seconds of silence after it, so
// that the last notes' releases and the reverb ring out; the loop length is
// the length of the MIDI file to its nearest bar line, and everything
// rendered past it is added back onto the start of the loop. The file
// therefore holds exactly what an endless chain of repeats would play during
// any one of them, and its last sample runs on into its first.
//
// The piece is then scaled to an integrated loudness of -18 LUFS, which sits
// under the sound effects and leaves them room in the mix, unless that would
// bring its peak above -2 dBFS, in which case the peak decides. Everything is deterministic: FluidSynth runs on the
// sample clock in one thread, and the Ogg stream gets a fixed serial number
// and no time stamps, so the same inputs give the same bytes.
#include <fluidsynth.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "loudness.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTailSeconds = 6.0;  // longer than any release or reverb here
constexpr double kPeakCeiling = 0.794;  // -2 dBFS, leaving room for the codec
constexpr double kMinimumSeconds = 60.0;
constexpr double kTargetLufs = -18.0;  // under the effects, with room to mix

// Length in seconds of a standard MIDI file: the latest end of track over all
// tracks, moved to the nearest bar line of the file's time signature (the
// last one given), timed through the file's tempo changes. Returns a negative number
// for a file it cannot read.
double MidiLengthSeconds(const std::vector<uint8_t>& d) {
  auto u16 = [&](size_t p) { return unsigned(d[p]) << 8 | d[p + 1]; };
  auto u32 = [&](size_t p) { return uint32_t(u16(p)) << 16 | u16(p + 2); };
  if (d.size() < 14 || std::string(d.begin(), d.begin() + 4) != "MThd") return -1;
  const unsigned tracks = u16(10), division = u16(12);
  if (division == 0 || (division & 0x8000)) return -1;  // only ticks per quarter
  struct Tempo { uint64_t tick; uint32_t us_per_quarter; };
  std::vector<Tempo> tempos;
  uint64_t end_tick = 0;
  uint64_t bar_ticks = uint64_t(division) * 4;
  size_t pos = 8 + u32(4);
  for (unsigned t = 0; t < tracks; ++t) {
    if (pos + 8 > d.size() || std::string(d.begin() + pos, d.begin() + pos + 4) != "MTrk") return -1;
    const size_t end = pos + 8 + u32(pos + 4);
    if (end > d.size()) return -1;
    size_t p = pos + 8;
    uint64_t tick = 0;
    unsigned running = 0;
    auto var = [&](uint64_t& v) {
      v = 0;
      for (int i = 0; i < 4; ++i) {
        if (p >= end) return false;
        const uint8_t b = d[p++];
        v = v << 7 | (b & 0x7f);
        if (!(b & 0x80)) return true;
      }
      return false;
    };
    while (p < end) {
      uint64_t delta;
      if (!var(delta)) return -1;
      tick += delta;
      if (p >= end) return -1;
      unsigned status = d[p];
      if (status & 0x80) ++p; else status = running;
      if (status == 0xff) {
        if (p >= end) return -1;
        const uint8_t type = d[p++];
        uint64_t len;
        if (!var(len) || len > end - p) return -1;
        if (type == 0x51 && len == 3) tempos.push_back({tick, uint32_t(d[p]) << 16 | u16(p + 1)});
        if (type == 0x58 && len >= 2 && d[p + 1] < 8) bar_ticks = uint64_t(division) * 4 * d[p] >> d[p + 1];
        if (type == 0x2f) end_tick = std::max(end_tick, tick);
        p += len;
      } else if (status == 0xf0 || status == 0xf7) {
        uint64_t len;
        if (!var(len) || len > end - p) return -1;
        p += len;
      } else if (status >= 0x80) {
        running = status;
        const unsigned kind = status & 0xf0;
        p += (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
      } else {
        return -1;  // data byte with no running status
      }
    }
    pos = end;
  }
  // abc2midi starts each track a tick late and spreads chord notes over a
  // few ticks, so the tracks end a little after the last bar line: the loop
  // ends on the nearest bar line.
  if (bar_ticks > 0) end_tick = (end_tick + bar_ticks / 2) / bar_ticks * bar_ticks;
  std::stable_sort(tempos.begin(), tempos.end(), [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
  double seconds = 0;
  uint64_t at = 0;
  uint32_t us = 500000;
  for (const Tempo& tempo : tempos) {
    if (tempo.tick >= end_tick) break;
    seconds += double(tempo.tick - at) * us / division / 1e6;
    at = tempo.tick;
    us = tempo.us_per_quarter;
  }
  return seconds + double(end_tick - at) * us / division / 1e6;
}

bool WriteOgg(const std::string& path, const std::vector<float>& stereo, int serial) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, 0.3f) != 0) { std::fclose(out); return false; }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  bool ok = true;
  auto write_page = [&] { ok = ok && std::fwrite(page.header, 1, page.header_len, out) == size_t(page.header_len) &&
                                std::fwrite(page.body, 1, page.body_len, out) == size_t(page.body_len); };
  while (ogg_stream_flush(&os, &page)) write_page();

  const size_t frames = stereo.size() / 2;
  constexpr size_t kChunk = 1024;
  for (size_t at = 0;; at += kChunk) {
    const size_t n = at < frames ? std::min(kChunk, frames - at) : 0;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i) {
        buffer[0][i] = stereo[2 * (at + i)];
        buffer[1][i] = stereo[2 * (at + i) + 1];
      }
    }
    vorbis_analysis_wrote(&vd, int(n));  // 0 marks the end of the stream
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) write_page();
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&os, &page)) write_page();
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(out) == 0 && ok;
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "krv-music-render: %s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && !(argc == 7 && std::string(argv[5]) == "--raw"))
    return Fail("usage: krv-music-render <piece.mid> <soundfont.sf2> <piece.ogg> <serial> [--raw <file>]");
  const std::string midi_path = argv[1], font_path = argv[2], out_path = argv[3];
  const int serial = std::atoi(argv[4]);
  const std::string raw_path = argc == 7 ? argv[6] : "";

  std::ifstream midi_file(midi_path, std::ios::binary);
  if (!midi_file) return Fail("cannot read " + midi_path);
  const std::vector<uint8_t> midi((std::istreambuf_iterator<char>(midi_file)), std::istreambuf_iterator<char>());
  const double seconds = MidiLengthSeconds(midi);
  if (seconds < 0) return Fail(midi_path + " is not a MIDI file this tool reads");
  if (seconds < kMinimumSeconds) return Fail(midi_path + " lasts " + std::to_string(seconds) + " s, under a minute");
  const size_t loop = size_t(std::llround(seconds * kRate));
  const size_t total = loop + size_t(kTailSeconds * kRate);

  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setint(settings, "synth.polyphony", 512);
  fluid_settings_setnum(settings, "synth.gain", 0.2);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (!synth || fluid_synth_sfload(synth, font_path.c_str(), 1) == FLUID_FAILED)
    return Fail("cannot load the SoundFont " + font_path);
  fluid_player_t* player = new_fluid_player(synth);
  if (!player || fluid_player_add_mem(player, midi.data(), midi.size()) != FLUID_OK ||
      fluid_player_play(player) != FLUID_OK)
    return Fail("FluidSynth cannot play " + midi_path);

  std::vector<float> rendered(total * 2);
  std::vector<float> left(64), right(64);
  for (size_t at = 0; at < total; at += 64) {
    const size_t n = std::min<size_t>(64, total - at);
    fluid_synth_write_float(synth, int(n), left.data(), 0, 1, right.data(), 0, 1);
    for (size_t i = 0; i < n; ++i) {
      rendered[2 * (at + i)] = left[i];
      rendered[2 * (at + i) + 1] = right[i];
    }
  }
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);

  // Fold everything after the loop's end back onto its start.
  std::vector<float> piece(rendered.begin(), rendered.begin() + std::ptrdiff_t(loop * 2));
  for (size_t i = loop * 2; i < rendered.size(); ++i) piece[(i - loop * 2) % piece.size()] += rendered[i];

  const krv_music::Levels raw = krv_music::MeasureLevels(piece, kRate);
  if (raw.peak <= 0) return Fail(midi_path + " renders silent");
  double gain = std::pow(10.0, (kTargetLufs - raw.lufs) / 20.0);
  if (raw.peak * gain > kPeakCeiling) gain = kPeakCeiling / raw.peak;
  for (float& v : piece) v = float(v * gain);
  const krv_music::Levels final_levels = krv_music::MeasureLevels(piece, kRate);
  std::printf("%s: %.3f s, peak %.2f dBFS, RMS %.2f dBFS, %.2f LUFS\n", out_path.c_str(), seconds,
              krv_music::ToDb(final_levels.peak), krv_music::ToDb(final_levels.rms), final_levels.lufs);
  if (!raw_path.empty()) {
    FILE* raw_file = std::fopen(raw_path.c_str(), "wb");
    const bool written = raw_file && std::fwrite(piece.data(), sizeof(float), piece.size(), raw_file) == piece.size();
    if (raw_file && std::fclose(raw_file) != 0) return Fail("cannot write " + raw_path);
    if (!written) return Fail("cannot write " + raw_path);
  }
  if (!WriteOgg(out_path, piece, serial)) return Fail("cannot write " + out_path);
  return 0;
}
