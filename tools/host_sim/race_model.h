#pragma once
// A plausible car on a rally stage, stepped once a frame: a launch after a
// short countdown, the revolutions climbing through each gear to the shift,
// clutch and throttle around gear changes, braking and a handbrake turn at
// intervals, boost following the throttle, a warming engine, and the
// distances along the stage. Deterministic: the same steps give the same car.
#include "host_image.h"

struct StageRun {
    int mapId;
    int carSlot;
    float length;        // metres from start to finish
    float startOffset;   // the host's distance counter at the start line
    float distance;      // metres driven
    float speed;         // km/h
    float clock;         // seconds; negative during the countdown
    int gear;            // 1 to 6 forward
    float shiftTimer;    // seconds left of a gear change
    float checkpoint1;   // seconds when a third of the stage was passed, 0 before
    float checkpoint2;
    float curve;         // bend of the road ahead, -1 to 1
};

void StartStageRun(StageRun& run, int mapId, int carSlot);
// The bend of the road at a distance along the stage, -1 to 1.
float RoadCurveAt(float distance);
// Advances the car by dt seconds and gives what the host keeps in memory.
CarState StepStageRun(StageRun& run, float dt, int gameState);
