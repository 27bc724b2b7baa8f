#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "frame_scene.h"
#include "platform/gfx/engine.h"

namespace {

TEST(FrameSceneGl, Smoke) {
  FrameSceneOptions o;
  o.Post = std::getenv("FS_POST") == nullptr;
  FrameScene scene(o);
  if (!scene.Ready()) GTEST_SKIP() << "no X display or no OpenGL 3.3 context";
  for (int i = 0; i < 3; ++i) scene.RenderFrame();
  scene.Engine().Screenshot(o.Post ? "/tmp/render_scene.png" : "/tmp/render_scene_nopost.png");
}

}  // namespace
