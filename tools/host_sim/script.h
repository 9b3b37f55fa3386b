#pragma once
// Scenario scripts: one command per line, '#' starts a comment.
//
//   frames N               run N frames as things stand
//   state CODE             the host's game state code (0 menus, 1 race, 2 paused race, 8 replay, 9 paused
//                          replay, 12 results)
//   backdrop plain|scene   a plain grey view in place of the host's scene (for diagrams)
//   menu on|off            show the plugin's menu page (the host calls DrawMenuPage every frame)
//   results on|off         show the plugin's results page
//   key NAME [COUNT]       a key press on the plugin's page, then one frame: up, down, left, right, select,
//                          escape, none (a call that reports nothing) or a single character
//   stage [MAP CAR]        the host starts a stage itself (OnStageStarted, race state)
//   fail-next-start        the next stage start fails
//   race SECONDS           drive on for SECONDS of stage time (starts a stage when none runs)
//   set FIELD VALUE        hold a value the host keeps in memory: state steering throttle brake handbrake
//                          clutch kind startoffset lockslip speed rpm water boost fromstart tofinish time gear
//   clear                  release every held value
//   finish                 end the stage: OnStageResults with the checkpoint times, results page shown
//   retire                 end the stage unfinished (a finish time of 0)
//   replay                 play the last stage back from its start (replay state)
//   notice VALUE           OnHostNotice(VALUE)
//   report A B C           OnHostReport(A, B, C)
//   shot NAME              save the next frame as SHOTS/NAME.png (a NAME ending in .png is a path)
//   diagram FILE           mark the panel's dimensions on the next frame and save it, cropped, as FILE
//   sleep MS               run frames for MS milliseconds of real time
//   mark TEXT              a marker in the trace
//   reset                  Reset the device as a game does after Alt+Tab from full screen, with the
//                          parameters it was created with (the trace holds Reset's result)
//   destroy                destroy the plugin through slot 0
//   unload                 destroy the plugin and free its library; the trace tells whether the three
//                          patched entries were restored
#include <string>

// Returns the number of lines that could not be carried out.
int RunScriptFile(const char* path);
int RunScriptText(const std::string& text);
