// The phone: wrapping a message, showing it, drawing it and closing it.
#include <gtest/gtest.h>

#include "common/mouse.h"
#include "phone/phone_fixture.h"
#include "ui/phone.h"

namespace {

// Each case gives a raw line and its wrapped form. A word moves down when the characters already
// on the line plus its own length reach 30. The blank before it stays at the end of the old line,
// and "\n\r" follows that blank.
TEST(PhoneWrap, MessagesWrapBeforeALineReaches30Characters) {
  struct Case {
    const char* line;
    const char* shown;
  } cases[] = {
      {"a b", "a b"},
      {"x", "x"},
      {"hello", "hello"},
      {"", ""},
      {"ab ", "ab "},  // a closing blank stays where it was
      // 24 + 5 = 29 keeps the fifth word on the line; the sixth starts a new one.
      {"aaaaa bbbbb ccccc ddddd eeeee fffff ggggg", "aaaaa bbbbb ccccc ddddd eeeee \n\rfffff ggggg"},
      // Exactly 30 already breaks.
      {"aaaaaa bbbbbb cccccc dddddd ee x", "aaaaaa bbbbbb cccccc dddddd \n\ree x"},
      // A second break counts from the start of the new line.
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbb c",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaa \n\rbbbbbbbbbbbbbbbbbbbbbbbbbbbbb \n\rc"},
      // Letters, not bytes: five-letter Polish words wrap like the plain ones.
      {"żółća żółćb żółćc żółćd żółće żółćf żółćg",
       "żółća żółćb żółćc żółćd żółće \n\rżółćf żółćg"},
      {"cześć", "cześć"},
      {"do zobaczenia, ść", "do zobaczenia, ść"},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapPhoneMessage(c.line), c.shown) << "line \"" << c.line << "\"";
}

// The older text must be replaced, not added to, and the file's second line must not appear.
TEST_F(PhoneTest, ShowMessageShowsTheWrappedFirstLineWithItsSound) {
  WriteMessage("long.txt", "aaaaa bbbbb ccccc ddddd eeeee fffff ggggg\nignored\n");
  Phone.PhoneText = "an older message";
  ShowMessage(PhoneMessagePath("long.txt"));
  EXPECT_TRUE(Phone.PhoneVisible);
  EXPECT_EQ(Phone.PhoneText, "aaaaa bbbbb ccccc ddddd eeeee \n\rfffff ggggg");
  // Comparing the whole vector also proves that the sound played exactly once.
  EXPECT_EQ(sounds_, std::vector<std::string>{"sms.ogg"});
}

// Three ways to have no first line: no file, a blank first line with text after it, and a file of
// zero bytes. The second shows that later lines are not used as a substitute.
TEST_F(PhoneTest, MissingOrEmptyMessageShowsNothing) {
  WriteMessage("empty.txt", "\nsecond\n");
  WriteMessage("nothing.txt", "");
  for (const char* file : {"absent.txt", "empty.txt", "nothing.txt"}) {
    ShowMessage(PhoneMessagePath(file));
    EXPECT_FALSE(Phone.PhoneVisible) << file;
  }
  EXPECT_TRUE(sounds_.empty());
}

TEST_F(PhoneTest, PhoneDrawsPictureTitleAndTextWhereTheyBelong) {
  Globals.ScreenWidth = 1000;
  Globals.ScreenHeight = 800;
  Phone = {true, "hello \n\rthere"};
  rig_->BeginFrame();
  DrawPhone();
  const gfx::DrawRecord& frame = rig_->EndFrame();

  const gfx::DrawItem* back = frame.FindTexture("blackback");
  ASSERT_NE(back, nullptr) << frame.Describe();
  EXPECT_FLOAT_EQ(back->X1, 0);
  EXPECT_FLOAT_EQ(back->Y1, 0);
  EXPECT_FLOAT_EQ(back->X2, 1000);
  EXPECT_FLOAT_EQ(back->Y2, 800);
  const gfx::DrawItem* phone = frame.FindTexture("phone");
  ASSERT_NE(phone, nullptr);
  EXPECT_FLOAT_EQ(phone->CenterX(), 500);
  EXPECT_FLOAT_EQ(phone->CenterY(), 400);
  EXPECT_FLOAT_EQ(phone->X2 - phone->X1, 250);
  EXPECT_FLOAT_EQ(phone->Y2 - phone->Y1, 500);

  const gfx::DrawItem* title = frame.FindText("Messages");
  ASSERT_NE(title, nullptr);
  EXPECT_FLOAT_EQ(title->X1, 410);
  EXPECT_FLOAT_EQ(title->Y1, 265);
  EXPECT_EQ(title->Colour(), (gfx::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(title->FontName, "5");
  const gfx::DrawItem* text = frame.FindText("hello \n\rthere");
  ASSERT_NE(text, nullptr);
  EXPECT_FLOAT_EQ(text->X1, 410);
  EXPECT_FLOAT_EQ(text->Y1, 280);
  EXPECT_EQ(text->Colour(), gfx::kWhite);
  // Any filler line here would mean the title came from the wrong entry of HudTexts.
  EXPECT_EQ(frame.TextsContaining("hud line").size(), 0u);
  // Two text items are the title and the message; a shadow would add to the count.
  EXPECT_EQ(frame.CountKind(gfx::DrawKind::Text), 2) << "no shadows";

  Phone.PhoneVisible = false;
  rig_->BeginFrame();
  DrawPhone();
  EXPECT_TRUE(rig_->EndFrame().Items.empty()) << "a hidden phone draws nothing";
}

// 0.04 of the width 1000 is a side of 40, so the spot reaches 20 each way from (500, 580). The
// cases take its centre, edges and two corners, then points one pixel outside.
TEST_F(PhoneTest, CloseSpotIsA004WSquareWithInclusiveBounds) {
  // 1000 x 800: the spot is x 480..520, y 560..600.
  Globals.ScreenWidth = 1000;
  Globals.ScreenHeight = 800;
  struct Case {
    int x, y;
    bool closes;
  } cases[] = {{500, 580, true},  {480, 580, true},  {520, 580, true},  {500, 560, true},
               {500, 600, true},  {480, 560, true},  {520, 600, true},  {479, 580, false},
               {521, 580, false}, {500, 559, false}, {500, 601, false}, {479, 559, false}};
  for (const Case& c : cases) {
    Phone.PhoneVisible = true;
    sounds_.clear();
    // A fresh mouse state makes each case a new click, whatever the previous one consumed or left
    // behind.
    MouseState = TMouseState{};
    MouseState.MouseX = c.x;
    MouseState.MouseY = c.y;
    MouseState.Left = true;
    PhoneCloseClick();
    EXPECT_EQ(Phone.PhoneVisible, !c.closes) << c.x << "," << c.y;
    EXPECT_EQ(sounds_, c.closes ? std::vector<std::string>{"menu_click.ogg"} : std::vector<std::string>{})
        << c.x << "," << c.y;
    // Closing uses the click up, while a miss leaves it for others to read.
    EXPECT_EQ(MouseClicked(), !c.closes) << "a closing click is not seen again by the screen below";
  }
}

// The pointer rests at (500, 580), the centre of the close spot, so position cannot be what
// prevents closing. Each case breaks just one condition: button down, newly pressed, or phone
// visible.
TEST_F(PhoneTest, OnlyANewLeftClickOnAVisiblePhoneCloses) {
  Globals.ScreenWidth = 1000;
  Globals.ScreenHeight = 800;
  struct Case {
    const char* what;
    bool left, held, visible;
  } cases[] = {{"button up", false, false, true},
               {"button held from before", true, true, true},
               {"phone hidden", true, false, false}};
  for (const Case& c : cases) {
    Phone.PhoneVisible = c.visible;
    sounds_.clear();
    MouseState = TMouseState{};
    MouseState.MouseX = 500;
    MouseState.MouseY = 580;
    MouseState.Left = c.left;
    MouseState.LeftHeld = c.held;
    PhoneCloseClick();
    // Visibility must stay as the case set it: open in the first two, hidden in the last.
    EXPECT_EQ(Phone.PhoneVisible, c.visible) << c.what;
    EXPECT_TRUE(sounds_.empty()) << c.what;
  }
}

}  // namespace
