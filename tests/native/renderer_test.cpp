#include "shell/renderer.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* dmabuf_switch = "WEBKIT_DISABLE_DMABUF_RENDERER";

class Renderer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tessivar-dri-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    devices = pattern;
    ::unsetenv(dmabuf_switch);
  }
  void TearDown() override {
    ::unsetenv(dmabuf_switch);
    fs::remove_all(devices);
  }
  void add_device(const char* name) { std::ofstream(devices / name).put('\0'); }

  fs::path devices;
};

TEST_F(Renderer, ARenderNodeIsADeviceNamedRenderD) {
  EXPECT_FALSE(shell::has_render_node(devices / "missing"));
  EXPECT_FALSE(shell::has_render_node(devices));
  add_device("card0");
  EXPECT_FALSE(shell::has_render_node(devices)) << "a display device alone renders nothing";
  add_device("renderD128");
  EXPECT_TRUE(shell::has_render_node(devices));
}

TEST_F(Renderer, WithoutARenderNodeThePageIsDrawnOnTheCpu) {
  EXPECT_FALSE(shell::choose_renderer(false).gpu);
  ASSERT_NE(std::getenv(dmabuf_switch), nullptr);
  EXPECT_STREQ(std::getenv(dmabuf_switch), "1");
}

TEST_F(Renderer, TheUsersOwnDmabufChoiceStands) {
  ::setenv(dmabuf_switch, "0", 1);
  EXPECT_FALSE(shell::choose_renderer(false).gpu);
  EXPECT_STREQ(std::getenv(dmabuf_switch), "0");
}

TEST_F(Renderer, WithARenderNodeWebKitKeepsItsDefaults) {
  EXPECT_TRUE(shell::choose_renderer(true).gpu);
  EXPECT_EQ(std::getenv(dmabuf_switch), nullptr);
}

}  // namespace
