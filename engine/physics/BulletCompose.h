#pragma once
// The product of two Bullet transforms (a * b: b's pose inside a's) in SSE lanes, each lane doing the
// scalar operations of Bullet's own product in their order, so the floats are Bullet's. Bullet's
// headers multiply one float at a time on this platform; the physics step composes every trigger's
// place on its body this way each step.

#include <LinearMath/btTransform.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::bulletmath {

inline btTransform Compose(const btTransform& a, const btTransform& b) {
#if defined(__SSE2__) && !defined(BT_USE_SSE_IN_API) && !defined(BT_USE_DOUBLE_PRECISION)
    const btMatrix3x3& ab = a.getBasis();
    const btMatrix3x3& bb = b.getBasis();
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 b0 = _mm_loadu_ps(bb[0].m_floats), b1 = _mm_loadu_ps(bb[1].m_floats),
                 b2 = _mm_loadu_ps(bb[2].m_floats);
    btTransform r;
    btMatrix3x3& rb = r.getBasis();
    // Row i of the basis: a[i].x * b[0] + a[i].y * b[1] + a[i].z * b[2], added left to right.
    for (int i = 0; i < 3; ++i) {
        const btVector3& row = ab[i];
        __m128 s = _mm_add_ps(_mm_mul_ps(b0, _mm_set1_ps(row.x())), _mm_mul_ps(b1, _mm_set1_ps(row.y())));
        s = _mm_add_ps(s, _mm_mul_ps(b2, _mm_set1_ps(row.z())));
        _mm_storeu_ps(rb[i].m_floats, _mm_and_ps(s, xyz));
    }
    // The origin: lane i is b.origin dotted with a's row i (x, y, z in turn), then a's origin added.
    __m128 c0 = _mm_loadu_ps(ab[0].m_floats), c1 = _mm_loadu_ps(ab[1].m_floats),
           c2 = _mm_loadu_ps(ab[2].m_floats), c3 = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    const btVector3& o = b.getOrigin();
    __m128 p = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(o.x()), c0), _mm_mul_ps(_mm_set1_ps(o.y()), c1));
    p = _mm_add_ps(p, _mm_mul_ps(_mm_set1_ps(o.z()), c2));
    p = _mm_add_ps(p, _mm_loadu_ps(a.getOrigin().m_floats));
    _mm_storeu_ps(r.getOrigin().m_floats, _mm_and_ps(p, xyz));
    return r;
#else
    return a * b;
#endif
}

} // namespace engine::bulletmath
