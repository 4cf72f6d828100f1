// The keyboard commands: run, stop and step, edit the world, choose the
// mouse tool, and change the view.
#pragma once

// GLUT keyboard callback, also the handler behind the main pop-up menu,
// which passes the key code of the chosen entry (only its low 8 bits
// count). The pointer position (x, y) is ignored. Letters are
// case-sensitive; every key but Esc ends with glutPostRedisplay.
void onKey(unsigned char key, int x, int y);

// GLUT special-key callback: the prompt's keys first (promptTakesSpecialKey);
// else the arrow keys move the picture as 4, 6, 2 and 8 do (Left as 4,
// Right as 6, Down as 2, Up as 8).
void onSpecialKey(int key, int x, int y);

// "F": the flat view at the largest zoom that shows every live cell on
// screen, centred on them; with none, the view "r" gives.
void fitViewToLiveCells();
