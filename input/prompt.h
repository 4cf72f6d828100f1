// The prompt at the bottom of the window: Ctrl+O "Open:", Ctrl+S "Save
// as:", Ctrl+G "Go to generation:" and Ctrl+K "Rule:". While it is open
// every key goes to it; Enter carries the line out and Escape closes it. A
// refused entry keeps it open with the line that says why. The line
// editing is promptline.h's, the drawing view/'s (drawPrompt).
#pragma once

#include "ground/promptstate.h"

// The keys that open the prompts, as freeglut reports them.
enum PromptKey : unsigned char {
    goToKey = 7,     // Ctrl+G
    ruleKey = 11,    // Ctrl+K
    openKey = 15,    // Ctrl+O
    saveAsKey = 19,  // Ctrl+S
};

// Opens the prompt of `kind`, its history read from the state folder
// the first time; Save as starts with the name "s" would give the file.
void openPrompt(PromptKind kind);

// Opens the prompt that `key` names (PromptKey); false for any other key.
bool openPromptForKey(unsigned char key);

// A key from the keyboard callback: true when the prompt took it (it is
// open), or when it stopped a run towards a generation, as any key does.
bool promptTakesKey(unsigned char key);

// A special key (GLUT_KEY_*): the arrows, Home, End and Delete edit the
// line and walk the history while the prompt is open, which takes every
// special key; and any of them stops a run towards a generation. False
// when neither takes it.
bool promptTakesSpecialKey(int key);

// The frame's part of saving the window's picture: drawn without the
// prompt, the frame is saved as the PNG file the prompt named, and the
// prompt closes, or stays with the line that says why. Nothing when no
// picture is due.
void takeDuePicture();
