// The driver's count of fragments shaded, frame by frame, where the context
// has pipeline statistics queries: what the rasteriser really did, so that a
// change to the drawing is measured by its work and not only by the clock.
// Off unless asked for (CountGlFragments, or KRV_FRAGMENT_COUNT=FILE for a
// run: the totals so far, written every 60 frames counted and when the
// device goes, so that a measurement can take the difference over a part
// of the run).
#include <cstdio>
#include <cstdlib>

#include "platform/plain_file.h"
#include "platform/printable_text.h"
#include "render/gl_device.h"

namespace render {
namespace {

bool g_count_fragments = false;

}  // namespace

void CountGlFragments(bool on) { g_count_fragments = on; }

bool GlDevice::InitFragmentCounter() {
  const char* file = std::getenv("KRV_FRAGMENT_COUNT");
  if (file != nullptr && *file != '\0') fragment_file_ = file;
  if (!g_count_fragments && fragment_file_.empty()) return true;
  if (!(epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query"))) return true;
  glGenQueries(kFragmentQueries, fragment_queries_);
  counting_fragments_ = true;
  BeginFrameCount();
  return glGetError() == GL_NO_ERROR;
}

void GlDevice::BeginFrameCount() {
  if (!counting_fragments_) return;
  // The frames whose counts are in; a full ring waits for its oldest.
  CollectFragmentCounts(fragment_pending_ == kFragmentQueries);
  const int slot = (fragment_first_ + fragment_pending_) % kFragmentQueries;
  glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, fragment_queries_[slot]);
  ++fragment_pending_;
}

void GlDevice::WriteFragmentCounts() const {
  if (fragment_file_.empty()) return;
  // Replaced whole, as the game's own files are, so that a reader never sees half a line.
  platform::FileReplacement file;
  platform::Status written = file.Begin(fragment_file_);
  if (written.Ok()) {
    std::fprintf(file.stream(), "frames %llu fragments %llu per_frame %.0f\n",
                 static_cast<unsigned long long>(frames_counted_), static_cast<unsigned long long>(fragments_counted_),
                 frames_counted_ ? double(fragments_counted_) / double(frames_counted_) : 0.0);
    written = file.Finish(false);
  }
  if (!written.Ok()) {
    std::fprintf(stderr, "Project-KRV: the fragment count was not written: %s\n",
                 platform::PrintableText(written.Why()).c_str());
  }
}

void GlDevice::EndFrameCount() {
  if (!counting_fragments_) return;
  glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
}

void GlDevice::CollectFragmentCounts(bool wait_for_one) {
  // Called with no query open: every pending one has ended.
  while (fragment_pending_ > 0) {
    const GLuint q = fragment_queries_[fragment_first_];
    if (!wait_for_one) {
      GLuint ready = 0;
      glGetQueryObjectuiv(q, GL_QUERY_RESULT_AVAILABLE, &ready);
      if (!ready) return;
    }
    GLuint64 fragments = 0;
    glGetQueryObjectui64v(q, GL_QUERY_RESULT, &fragments);
    fragments_counted_ += fragments;
    if (++frames_counted_ % 60 == 0) WriteFragmentCounts();
    fragment_first_ = (fragment_first_ + 1) % kFragmentQueries;
    --fragment_pending_;
    wait_for_one = false;
  }
}

bool GlDevice::FragmentsCounted(uint64_t& frames, uint64_t& fragments) const {
  frames = frames_counted_;
  fragments = fragments_counted_;
  return counting_fragments_;
}

void GlDevice::EndFragmentCounter() {
  if (!counting_fragments_) return;
  glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
  // The frame that was open when the device went was never presented.
  --fragment_pending_;
  while (fragment_pending_ > 0) CollectFragmentCounts(true);
  glDeleteQueries(kFragmentQueries, fragment_queries_);
  counting_fragments_ = false;
  WriteFragmentCounts();
}

}  // namespace render
