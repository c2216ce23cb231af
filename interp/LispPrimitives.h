#pragma once

class LispEnvironment;

// Binds the seventeen global names: nil, #f, #t and the fourteen built-in procedures.
void installPrimitives(LispEnvironment& env);
