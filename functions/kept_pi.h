// The kept value of pi behind lf_pi, for measuring its computation.
#pragma once

// Drops the kept pi, so that the next lf_pi computes it as a first call does.
void lf_forget_kept_pi();
