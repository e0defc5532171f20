#pragma once

#include <array>
#include <string_view>

// Identifiers of the input configuration (actions, map categories, layouts, players). They must
// equal the ids in the input-mapping data under content/.
class InputConsts {
 public:
  class Action {
   public:
    static constexpr int Move_Horizontal = 0;
    static constexpr int Move_Vertical = 1;
    static constexpr int Pause = 2;
    static constexpr int Hook = 3;
    static constexpr int UIHorizontal = 4;
    static constexpr int UIVertical = 5;
    static constexpr int UISubmit = 6;
    static constexpr int UICancel = 7;
    static constexpr int UIUnpause = 8;
    static constexpr int Aim_Horizontal = 9;
    static constexpr int Aim_Vertical = 10;
    static constexpr int Quick_Reset = 11;

    // What the input data says about one action: its name, the name of its map category and the
    // descriptive name shown when an action has no glyph to stand for it.
    struct Info {
      int id;
      std::string_view name;
      std::string_view categoryName;
      std::string_view descriptiveName;
    };

    static constexpr std::array<Info, 12> All{{
        {Move_Horizontal, "Move_Horizontal", "Default", "Move Right and Left"},
        {Move_Vertical, "Move_Vertical", "Default", "Move Up and Down"},
        {Pause, "Pause", "Default", "Pause"},
        {Hook, "Hook", "Default", "Grapple"},
        {UIHorizontal, "UIHorizontal", "UI", "UIHorizontal"},
        {UIVertical, "UIVertical", "UI", "UIVertical"},
        {UISubmit, "UISubmit", "UI", "UISubmit"},
        {UICancel, "UICancel", "UI", "UICancel"},
        {UIUnpause, "UIUnpause", "UI", "UIUnpause"},
        {Aim_Horizontal, "Aim_Horizontal", "Default", "Aim Right and Left"},
        {Aim_Vertical, "Aim_Vertical", "Default", "Aim Up and Down"},
        {Quick_Reset, "Quick_Reset", "Default", "Quick Reset"},
    }};

    // The action with this id, or nullptr (with a warning) for an id the input data lacks.
    static const Info* Find(int id);
    // The action's descriptive name; empty (with a warning) for an unknown id.
    static std::string_view DescriptiveName(int id);
  };

  class Category {
   public:
    static constexpr int Default = 0;  // play
    static constexpr int UI = 1;
  };

  class Layout {
   public:
    class Joystick {
     public:
      static constexpr int Default = 0;
    };
    class Keyboard {
     public:
      static constexpr int Default = 0;
    };
    class Mouse {
     public:
      static constexpr int Default = 0;
    };
    class CustomController {
     public:
      static constexpr int Default = 0;
    };
  };

  class Player {
   public:
    static constexpr int System = 9999999;
    static constexpr int Player0 = 0;  // the one player the game uses
  };
};
